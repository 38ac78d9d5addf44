// An answer body as the network hands it over: the envelope, then each converter the
// endpoint groups apply to what the envelope lets through.
#include "fuzz_check.h"

#include "api/answer_envelope.h"
#include "api/base_api_provider.h"
#include "bo/album_detail_bo.h"
#include "bo/home_module.h"
#include "bo/me_album_bo.h"
#include "bo/search_bo.h"
#include "bo/singer_detail_bo.h"
#include "bo/song_bo.h"
#include "bo/user_bo.h"
#include "bo/version_bo.h"
#include "bo/vip_record_bo.h"

namespace {

template<typename T>
void convert(const QJsonObject &object)
{
    const Result<T> r = BaseApiProvider::whole<T>()(object);
    FUZZ_CHECK(r.isOk() == r.error().isEmpty());
}

template<typename T>
void listOf(const QJsonObject &object)
{
    const Result<QList<T>> r = BaseApiProvider::listOf<T>(object);
    FUZZ_CHECK(r.isOk() == r.error().isEmpty());
    // Either every element of the list or nothing.
    if (r.isOk())
        FUZZ_CHECK(r.value().size() == object.value(QStringLiteral("list")).toArray().size());
}

template<typename T>
void keepingGood(const QJsonObject &object)
{
    const Result<QList<T>> r = BaseApiProvider::listKeepingGood<T>(object);
    FUZZ_CHECK(r.isOk() == object.value(QStringLiteral("list")).isArray());
    if (r.isOk())
        FUZZ_CHECK(r.value().size() <= object.value(QStringLiteral("list")).toArray().size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const AnswerEnvelope envelope = AnswerEnvelope::read(fuzz::bytes(data, size));
    if (envelope.error) {
        // A refusal carries nothing through.
        FUZZ_CHECK(envelope.object.isEmpty());
        (void)envelope.error->toString();
        return 0;
    }
    const QJsonObject &object = envelope.object;
    FUZZ_CHECK(object.value(QStringLiteral("errorCode")) == QJsonValue(QStringLiteral("0")));

    convert<AlbumDetailBo>(object);
    convert<SearchBo>(object);
    convert<SingerDetailBo>(object);
    convert<SongDetailBo>(object);
    convert<VersionBo>(object);
    listOf<AlbumBo>(object);
    listOf<MeAlbumBo>(object);
    listOf<SingerBo>(object);
    listOf<SongBo>(object);
    listOf<VipRecordBo>(object);
    keepingGood<HomeModule>(object);
    // The small answers that endpoints read in place.
    JsonReader reader(object, "answer");
    (void)reader.record<UserBo>("user");
    (void)reader.text("link");
    (void)JsonReader::textOf(object.value(QStringLiteral("isLike")));
    (void)JsonReader::textOf(object.value(QStringLiteral("num")));
    return 0;
}
