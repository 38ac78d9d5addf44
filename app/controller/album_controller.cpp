/*
 * Loads one album, shows its songs and carries out favourite, delete and play on it. m_detail is
 * the copy the actions work from: onReload, toggleFavorite and deleteMusic put a new one in place
 * through show, which updates the song model and the load state together. Each coroutine holds a
 * QPointer to the controller, because the controller may be destroyed while the coroutine waits.
 */
#include "controller/album_controller.h"

#include "api/album_provider.h"
#include "menksoft/app_strings.h"
#include "service/play_service.h"
#include "util/get_util.h"
#include "session/user_util.h"
#include "util/owned_sleep.h"

AlbumController::AlbumController(QString id, AlbumProvider *albumApi, UserUtil *user, GetUtil *dialogs, PlayQueue play,
                                 QObject *parent)
    : BaseController(parent), m_albumApi(albumApi), m_user(user), m_dialogs(dialogs), m_play(std::move(play)),
      m_id(std::move(id)), m_songs(new RecordListModel<SongBo>([](const SongBo &s) { return s.id; }, this))
{
}

bool AlbumController::ownAlbum() const
{
    // The empty check keeps an album without a user id from counting as one's own while nobody is
    // signed in.
    const QString user = m_user->userId();
    return m_detail && !user.isEmpty() && m_detail->album.userid == user;
}

void AlbumController::show(const AlbumDetailBo &detail)
{
    // Has to be worked out before m_detail is overwritten, or every album would count as the same
    // one.
    const bool sameAlbum = m_detail && m_detail->album.id == detail.album.id;
    m_detail = detail;
    if (sameAlbum)
        m_songs->sync(detail.songs);
    else
        m_songs->reset(detail.songs);
    setLoadState(QVariant::fromValue(detail), LoadStatus::success);
}

QCoro::Task<> AlbumController::onReload()
{
    QPointer<AlbumController> self(this);
    setLoadState({}, LoadStatus::loading);
    // Read after the loading state is set, since that call raises the serial itself; taken
    // earlier, every answer would be dropped.
    const quint64 serial = stateSerial();
    const std::optional<AlbumDetailBo> detail = co_await m_albumApi->album(m_id);
    if (!self || stateSerial() != serial)
        co_return;
    // An album without songs still shows its header: there is no empty state here.
    if (!detail)
        setLoadState({}, LoadStatus::error);
    else
        show(*detail);
}

QCoro::Task<> AlbumController::toggleFavorite()
{
    if (!m_detail)
        co_return;
    const AlbumDetailBo before = *m_detail;
    bool whole = false;
    const int count = before.album.fnum.toInt(&whole);
    // A count that is not a whole number cannot be stepped, so the click ends before anything is
    // shown or sent.
    if (!whole)
        co_return;
    const bool marked = before.album.marked();
    // From a count of 12, a marked album shows 11 and state "1", an unmarked one 13 and state "2".
    const QString shownCount = QString::number(marked ? count - 1 : count + 1);
    show(before.copyWith(before.album.copyWith(shownCount, marked ? QStringLiteral("1") : QStringLiteral("2")), {}));

    QPointer<AlbumController> self(this);
    const QString ids = before.album.idsText();
    auto *albums = m_albumApi;
    const std::optional<QString> answer = marked ? co_await albums->unFavorite(ids) : co_await albums->favorite(ids);
    if (!self || !m_detail || answer)
        co_return;
    // Back to what this click saw, whatever other clicks showed meanwhile.
    show(m_detail->copyWith(
        m_detail->album.copyWith(QString::number(count), marked ? QStringLiteral("2") : QStringLiteral("1")), {}));
}

QCoro::Task<> AlbumController::deleteMusic(QString songId)
{
    QPointer<AlbumController> self(this);
    co_await sleepWithin(this, std::chrono::milliseconds(deleteDialogDelayMs));
    if (!self)
        co_return;
    DialogOptions o;
    o.onConfirm = m_dialogs->closeWithYes();
    o.textConfirm = Strings::get(QStringLiteral("confirm"));
    o.onCancel = m_dialogs->close();
    o.textCancel = Strings::get(QStringLiteral("cancel"));
    const QString text = Strings::get(QStringLiteral("delete_song_warning"));
    const QVariant answer = co_await m_dialogs->defaultMongolDialog(text, o);
    // Anything but a Bool true counts as no, including a dialog that closed without an answer.
    if (!self || answer.typeId() != QMetaType::Bool || !answer.toBool() || !m_detail)
        co_return;
    const QString ids = m_detail->album.idsText();
    const std::optional<QString> removed = co_await m_albumApi->removeMusic(songId, ids);
    if (!self || !removed || !m_detail)
        co_return;
    // Built from the detail as it is after the waits, so a favourite changed meanwhile is kept.
    QList<SongBo> left;
    for (const SongBo &s : std::as_const(m_detail->songs)) {
        if (s.id != songId)
            left << s;
    }
    show(m_detail->copyWith({}, left));
}

void AlbumController::playFrom(const QString &songId)
{
    if (m_play && m_detail)
        m_play()->setList(m_detail->songs, songId);
}
