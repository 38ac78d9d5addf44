#include "user_provider.h"

#include "json_reader.h"

QCoro::Task<std::optional<UserBo>> UserProvider::info()
{
    auto converter = [](const QJsonObject &o) {
        JsonReader r(o, "info");
        const UserBo user = r.record<UserBo>("user");
        return r.ok() ? Result<UserBo>::ok(user) : Result<UserBo>::fail(r.error());
    };
    co_return co_await postModel<UserBo>(converter, QStringLiteral("/Pcuser/getUserInfo"));
}

QCoro::Task<std::optional<QList<SongBo>>> UserProvider::vipSong(QString memberId)
{
    RequestBody body{{QStringLiteral("memberid"), memberId}};
    co_return co_await postModel<QList<SongBo>>(&BaseApiProvider::listOf<SongBo>,
                                                QStringLiteral("/Pcuser/getMemberSong"), body);
}

QCoro::Task<std::optional<QList<VipRecordBo>>> UserProvider::vipBuyList()
{
    co_return co_await postModel<QList<VipRecordBo>>(&BaseApiProvider::listOf<VipRecordBo>,
                                                     QStringLiteral("/Pcuser/getMemberList"));
}
