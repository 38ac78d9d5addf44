/*
 * Loads the signed-in user with the album groups and shows them as one flat list of headings and
 * albums. The loaded data in m_me is the source, and show() rebuilds the rows from it after a load
 * and after a local removal. Row actions look their entry up in the list, and deleting or buying
 * first waits for a dialog. The coroutines check that the controller still exists after waiting,
 * before they use its members.
 */
#include "controller/me_controller.h"

#include "api/album_provider.h"
#include "api/user_provider.h"
#include "session/app_config.h"
#include "menksoft/app_strings.h"
#include "main/pages.h"
#include "platform/url_opener.h"
#include "util/get_util.h"
#include "session/user_util.h"
#include "util/owned_sleep.h"

MeController::MeController(UserProvider *userApi, AlbumProvider *albumApi, UserUtil *user, GetUtil *dialogs,
                           Pages *pages, AppConfig *config, UrlOpener *opener, QObject *parent)
    : BaseController(parent), m_userApi(userApi), m_albumApi(albumApi), m_user(user), m_dialogs(dialogs),
      m_pages(pages), m_config(config), m_opener(opener),
      m_entries(new RecordListModel<MeEntry>([](const MeEntry &e) { return e.key; }, this))
{
}

QCoro::Task<> MeController::load()
{
    QPointer<MeController> self(this);
    setLoadState({}, LoadStatus::loading);
    const quint64 serial = stateSerial();
    const std::optional<UserBo> user = co_await m_userApi->info();
    if (!self || stateSerial() != serial)
        co_return;
    std::optional<QList<MeAlbumBo>> groups;
    // The groups are asked for only once the user is known; if either answer is missing the whole
    // load is an error.
    if (user)
        groups = co_await m_albumApi->userAlbum();
    // Checked again because the second request is another wait, during which a newer load may have
    // started.
    if (!self || stateSerial() != serial)
        co_return;
    if (!user || !groups) {
        setLoadState({}, LoadStatus::error);
        co_return;
    }
    // Replaced only when both answers are there, so a failed reload keeps the earlier user and
    // groups.
    m_me = MeBo{*user, *groups};
    show();
}

// Needs m_me to be set; both callers see to that.
void MeController::show()
{
    QList<MeEntry> list;
    for (qsizetype g = 0; g < m_me->albums.size(); ++g) {
        const MeAlbumBo &group = m_me->albums.at(g);
        MeEntry heading;
        heading.key = QStringLiteral("h%1").arg(g);
        heading.heading = true;
        heading.text = group.text;
        list << heading;
        for (const AlbumBo &album : group.list) {
            MeEntry entry;
            // The group index keeps keys distinct when an album is in two groups: album 42 gives
            // a0-42 in the first and a1-42 in the second, next to the headings h0 and h1.
            entry.key = QStringLiteral("a%1-%2").arg(g).arg(album.id);
            entry.album = album;
            entry.groupType = group.type ? int(*group.type) : -1;
            list << entry;
        }
    }
    m_entries->sync(list);
    setLoadState(QVariant::fromValue(*m_me), LoadStatus::success);
}

// The album is taken by value, since the coroutine goes on after its caller has returned.
QCoro::Task<> MeController::deleteAlbumIfNeed(AlbumBo album, int type)
{
    QPointer<MeController> self(this);
    co_await sleepWithin(this, std::chrono::milliseconds(deleteDialogDelayMs));
    if (!self)
        co_return;
    DialogOptions o;
    o.onConfirm = m_dialogs->closeWithYes();
    o.textConfirm = Strings::get(QStringLiteral("confirm"));
    o.onCancel = m_dialogs->closeWithNo();
    o.textCancel = Strings::get(QStringLiteral("cancel"));
    QString text = Strings::get(QStringLiteral("delete_album_warning"));
    // An album without a name leaves the placeholder's place empty.
    text.replace(QStringLiteral("@album"), album.name.value_or(QString()));
    const QVariant answer = co_await m_dialogs->defaultMongolDialog(text, o);
    if (!self || answer.typeId() != QMetaType::Bool || !answer.toBool())
        co_return;
    auto *albums = m_albumApi;
    std::optional<QString> done;
    // The type picks the request; any other type, such as -1 for a group without one, ends without
    // asking the server.
    if (type == 0)
        done = co_await albums->deleteCreated(album.id);
    else if (type == 1)
        done = co_await albums->unFavorite(album.id);
    else
        co_return;
    // The list is edited only after the server has answered, so a failed request leaves the album
    // on show.
    if (self && done)
        removeAlbum(type, album.id);
}

void MeController::deleteAlbumNow(int row)
{
    // Headings are rows too and have no album to delete. The range is tested first because at()
    // needs a valid row.
    if (row < 0 || row >= m_entries->rowCount() || m_entries->at(row).heading)
        return;
    const MeEntry entry = m_entries->at(row);
    deleteAlbumIfNeed(entry.album, entry.groupType);
}

void MeController::removeAlbum(int type, const QString &albumId)
{
    if (!m_me)
        return;
    // Only in groups of that type: the same album may stay in a group of the other.
    for (MeAlbumBo &group : m_me->albums) {
        if (!group.type || *group.type != type)
            continue;
        group.list.removeIf([&albumId](const AlbumBo &a) { return a.id == albumId; });
    }
    show();
}

QCoro::Task<> MeController::buy()
{
    QPointer<MeController> self(this);
    m_opener->openWebPage(QUrl(m_config->membershipPageUrl() + m_user->userId()));
    DialogOptions o;
    // Both buttons only close the dialog and its result is not read, so the reload follows either
    // one.
    o.onConfirm = m_dialogs->close();
    o.textConfirm = Strings::get(QStringLiteral("did_buy"));
    o.onCancel = m_dialogs->close();
    o.textCancel = Strings::get(QStringLiteral("cancel"));
    co_await m_dialogs->defaultMongolDialog(Strings::get(QStringLiteral("buy_vip_confirm")), o);
    if (self)
        co_await load();
}

void MeController::logout()
{
    m_user->logout();
}

void MeController::openAlbum(int row)
{
    if (row < 0 || row >= m_entries->rowCount() || m_entries->at(row).heading || m_entries->at(row).album.id.isEmpty())
        return;
    m_pages->to(VarunoPage::album, {{QStringLiteral("id"), m_entries->at(row).album.id}});
}

void MeController::openPurchases()
{
    m_pages->to(VarunoPage::vipBuyList);
}
