#include "controller/jump_bo_ext.h"

#include "main/pages.h"
#include "service/play_service.h"
#include "platform/plugin_registry.h"
#include "platform/url_opener.h"
#include "util/user_util.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcController)

namespace {
bool isSet(const std::optional<QString> &field)
{
    return field && !field->isEmpty();
}

// Only web pages leave the program from here: a target naming any other scheme (a local
// file, a custom handler) is dropped even when its text mentions "http".
void openWebPage(const QString &address)
{
    if (!address.contains(QLatin1String("http")) || !UrlOpener::openWebPage(QUrl(address)))
        qCInfo(lcController) << "navigation target address ignored: not a web page";
}

void to(VarunoPage page, const std::optional<QString> &id = std::nullopt)
{
    QVariantMap params;
    if (id)
        params.insert(QStringLiteral("id"), *id);
    Pages::to(page, params);
}
}

void JumpBoExt::jump(const JumpBo &target, PlayService *play)
{
    if (isSet(target.newsong))
        to(VarunoPage::newSong);
    if (isSet(target.vip))
        to(VarunoPage::vip);
    if (isSet(target.singer))
        to(VarunoPage::singers);
    if (isSet(target.singerid))
        to(VarunoPage::singer, target.singerid);
    if (isSet(target.groupid))
        to(VarunoPage::albums, target.groupid);
    if (isSet(target.albumid))
        to(VarunoPage::album, target.albumid);
    if (isSet(target.songid) && play)
        play->playWithSongId(*target.songid);
    if (isSet(target.weburl))
        openWebPage(*target.weburl);
    if (isSet(target.url)) {
        const QString userId = UserUtil::instance()->userId();
        if (!userId.isEmpty())
            openWebPage(*target.url + QStringLiteral("?userid=") + userId);
    }
}
