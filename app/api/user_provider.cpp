/*
 * Fetches the user's record, a member's songs and the purchase records. All three go through
 * postModel, so a failure is shown to the user before the empty optional comes back. The lists are
 * read strictly: one bad element fails the whole answer.
 */
#include "api/user_provider.h"

#include "bo/json_reader.h"

// Every argument of a co_await call is a named value: GCC 12 destroys temporaries in a
// co_await expression twice.

QCoro::Task<std::optional<UserBo>> UserProvider::info()
{
    auto converter = [](const QJsonObject &o) {
        JsonReader r(o, "info");
        // The record sits under the member "user" and not at the top of the answer, so
        // whole<UserBo>() would not fit here.
        const UserBo user = r.record<UserBo>("user");
        return r.ok() ? Result<UserBo>::ok(user) : Result<UserBo>::fail(r.error());
    };
    Converter<UserBo> convert = converter;
    const QString path = QStringLiteral("/Pcuser/getUserInfo");
    co_return co_await postModel<UserBo>(std::move(convert), path);
}

QCoro::Task<std::optional<QList<SongBo>>> UserProvider::vipSong(QString memberId)
{
    RequestBody body{{QStringLiteral("memberid"), memberId}};
    Converter<QList<SongBo>> converter = &BaseApiProvider::listOf<SongBo>;
    const QString path = QStringLiteral("/Pcuser/getMemberSong");
    co_return co_await postModel<QList<SongBo>>(std::move(converter), path, body);
}

QCoro::Task<std::optional<QList<VipRecordBo>>> UserProvider::vipBuyList()
{
    Converter<QList<VipRecordBo>> converter = &BaseApiProvider::listOf<VipRecordBo>;
    const QString path = QStringLiteral("/Pcuser/getMemberList");
    co_return co_await postModel<QList<VipRecordBo>>(std::move(converter), path);
}
