// Every record decoder on any JSON object; the first byte picks the decoder.
#include "fuzz_check.h"

#include "bo/album_detail_bo.h"
#include "bo/home_module.h"
#include "bo/login_tcp_bo.h"
#include "bo/me_album_bo.h"
#include "bo/search_bo.h"
#include "bo/singer_detail_bo.h"
#include "bo/song_bo.h"
#include "bo/user_bo.h"
#include "bo/version_bo.h"
#include "bo/vip_record_bo.h"
#include "do/download_do.h"
#include "do/playing_do.h"

#include <QJsonDocument>

namespace {

// A result is a value or an error, never both and never neither.
template<typename T>
void decode(const QJsonObject &object)
{
    const Result<T> r = T::fromJson(object);
    // Comparing the two booleans catches both failures: a success that still carries an error
    // text, and a failure that has none.
    FUZZ_CHECK(r.isOk() == r.error().isEmpty());
    // The test is settled at compile time, so a record without toString() can still use this
    // template.
    if constexpr (requires(const T &t) { t.toString(); }) {
        if (r.isOk())
            (void)r.value().toString();
    }
}

void userRoundTrip(const QJsonObject &object)
{
    const Result<UserBo> r = UserBo::fromJson(object);
    if (!r.isOk())
        return;
    // The stored form of a user reads back as the same user.
    const Result<UserBo> again = UserBo::fromJson(r.value().toJson());
    // Whatever odd input produced the first user, its own toJson() output has to be accepted by
    // fromJson().
    FUZZ_CHECK(again.isOk());
    FUZZ_CHECK(again.value() == r.value());
}

void songDetail(const QJsonObject &object)
{
    const Result<SongDetailBo> r = SongDetailBo::fromJson(object);
    if (!r.isOk())
        return;
    (void)r.value().idsText();
    (void)r.value().toDownload();
    (void)r.value().toPlayingDo();
}

using Decoder = void (*)(const QJsonObject &);
// A decoder's position here is its number, taken from the first input byte modulo the table size.
// With 15 entries, byte 16 picks entry 1, songDetail. Adding or reordering entries changes which
// decoder a saved input reaches.
constexpr Decoder decoders[] = {
    &decode<SongBo>,         &songDetail,       &decode<AlbumBo>,   &decode<AlbumDetailBo>, &decode<SingerBo>,
    &decode<SingerDetailBo>, &userRoundTrip,    &decode<MeAlbumBo>, &decode<HomeModule>,    &decode<ModuleItemBo>,
    &decode<JumpBo>,         &decode<SearchBo>, &decode<VersionBo>, &decode<VipRecordBo>,   &decode<LoginTcpBo>,
};
constexpr size_t decoderCount = sizeof(decoders) / sizeof(decoders[0]);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // Byte 0 is the decoder number, so the JSON starts at byte 1.
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data + 1, size - 1));
    // Unparsable text gives a null document, which is dropped here together with top-level arrays.
    if (!doc.isObject())
        return 0;
    decoders[data[0] % decoderCount](doc.object());
    return 0;
}
