/*
 * Turns a navigation target from the server into page changes, playback and web pages. Page moves
 * share one helper, and both kinds of web address pass through the same filter before the browser.
 * Nothing is reported to the caller; a refused address only leaves a log line.
 */
#include "controller/jump_bo_ext.h"

#include "main/pages.h"
#include "service/play_service.h"
#include "platform/url_opener.h"
#include "session/user_util.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcController)

namespace {
// A field sent as an empty string counts as not set.
bool isSet(const std::optional<QString> &field)
{
    return field && !field->isEmpty();
}

void to(Pages *pages, VarunoPage page, const std::optional<QString> &id = std::nullopt)
{
    QVariantMap params;
    if (id)
        params.insert(QStringLiteral("id"), *id);
    pages->to(page, params);
}
}

// Only web pages leave the program from here: a target naming any other scheme (a local
// file, a custom handler) is dropped even when its text mentions "http".
void JumpBoExt::openWebPage(const QString &address) const
{
    // Evaluated left to right, so a missing opener is never called; a refusal by the opener ends
    // in the same log line.
    if (!address.contains(QLatin1String("http")) || !m_opener || !m_opener->openWebPage(QUrl(address)))
        qCInfo(lcController) << "navigation target address ignored: not a web page";
}

void JumpBoExt::jump(const JumpBo &target) const
{
    if (isSet(target.newsong))
        to(m_pages, VarunoPage::newSong);
    if (isSet(target.vip))
        to(m_pages, VarunoPage::vip);
    if (isSet(target.singer))
        to(m_pages, VarunoPage::singers);
    if (isSet(target.singerid))
        to(m_pages, VarunoPage::singer, target.singerid);
    if (isSet(target.groupid))
        to(m_pages, VarunoPage::albums, target.groupid);
    if (isSet(target.albumid))
        to(m_pages, VarunoPage::album, target.albumid);
    if (isSet(target.songid) && m_play)
        m_play()->playWithSongId(*target.songid);
    if (isSet(target.weburl))
        openWebPage(*target.weburl);
    // Needs a user id: page p for user 7 opens as p?userid=7, and without an id nothing opens.
    if (isSet(target.url)) {
        const QString userId = m_user->userId();
        if (!userId.isEmpty())
            openWebPage(*target.url + QStringLiteral("?userid=") + userId);
    }
}
