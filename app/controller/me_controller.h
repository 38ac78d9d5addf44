#pragma once

#include "bo/album_bo.h"
#include "bo/me_album_bo.h"
#include "controller/base_controller.h"
#include "model/record_list_model.h"

#include <optional>

// One entry of the personal page's list after the user block: a group's heading or one of
// its albums (with the group's type, -1 when the group has none).
class MeEntry
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(bool heading MEMBER heading)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(AlbumBo album MEMBER album)
    Q_PROPERTY(int groupType MEMBER groupType)
public:
    QString key;
    bool heading = false;
    QString text;
    AlbumBo album;
    int groupType = -1;
    bool operator==(const MeEntry &) const = default;
};
Q_DECLARE_METATYPE(MeEntry)

class AlbumProvider;
class AppConfig;
class GetUtil;
class Pages;
class UrlOpener;
class UserProvider;
class UserUtil;
// State of the personal tab: the user and the album groups; deleting an album edits the
// groups in place.
class MeController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)
    Q_PROPERTY(QString avatar READ avatar NOTIFY stateChanged)
    Q_PROPERTY(QString hometown READ hometown NOTIFY stateChanged)
    Q_PROPERTY(bool member READ member NOTIFY stateChanged)
    Q_PROPERTY(QString memberTime READ memberTime NOTIFY stateChanged)
    Q_PROPERTY(QString songCount READ songCount NOTIFY stateChanged)
    Q_PROPERTY(RecordListModelBase *entries READ entries CONSTANT)
public:
    explicit MeController(UserProvider *userApi, AlbumProvider *albumApi, UserUtil *user, GetUtil *dialogs,
                          Pages *pages, AppConfig *config, UrlOpener *opener, QObject *parent = nullptr);

    QString name() const { return m_me ? m_me->user.name : QString(); }
    QString avatar() const { return m_me ? m_me->user.photos : QString(); }
    QString hometown() const { return m_me ? m_me->user.homedown.value_or(QString()) : QString(); }
    bool member() const { return m_me && m_me->user.vip.value_or(0) == 1; }
    QString memberTime() const { return m_me ? m_me->user.membertime.value_or(QString()) : QString(); }
    QString songCount() const { return m_me ? m_me->user.songcount.value_or(QString()) : QString(); }
    RecordListModel<MeEntry> *entries() const { return m_entries; }
    const std::optional<MeBo> &me() const { return m_me; }

    QCoro::Task<> onReload() override { return load(); }
    QCoro::Task<> load();
    // Asks, then deletes a created album (type 0) or unmarks a favourite one (type 1).
    QCoro::Task<> deleteAlbumIfNeed(AlbumBo album, int type);
    Q_INVOKABLE void deleteAlbumNow(int row);
    // The membership shop in the browser, then a reload once the user says so.
    QCoro::Task<> buy();
    Q_INVOKABLE void buyNow() { buy(); }
    Q_INVOKABLE void logout();
    Q_INVOKABLE void openAlbum(int row);
    Q_INVOKABLE void openPurchases();

    static constexpr int deleteDialogDelayMs = 200;

private:
    UserProvider *m_userApi;
    AlbumProvider *m_albumApi;
    UserUtil *m_user;
    GetUtil *m_dialogs;
    Pages *m_pages;
    AppConfig *m_config;
    UrlOpener *m_opener;
    void show();
    void removeAlbum(int type, const QString &albumId);

    std::optional<MeBo> m_me;
    RecordListModel<MeEntry> *m_entries;
};
