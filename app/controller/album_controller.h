#pragma once

#include "bo/album_detail_bo.h"
#include "controller/base_controller.h"
#include "model/record_list_model.h"

class AlbumProvider;
class GetUtil;
class UserUtil;
// State of one album's screen; the id names the album. The header reads "album"; the rows
// are the "songs" model.
class AlbumController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(AlbumBo album READ album NOTIFY stateChanged)
    Q_PROPERTY(RecordListModelBase *songs READ songs CONSTANT)
    Q_PROPERTY(bool ownAlbum READ ownAlbum NOTIFY stateChanged)
public:
    explicit AlbumController(QString id, AlbumProvider *albumApi, UserUtil *user, GetUtil *dialogs, PlayQueue play,
                             QObject *parent = nullptr);
    QString id() const { return m_id; }
    AlbumBo album() const { return m_detail ? m_detail->album : AlbumBo(); }
    RecordListModel<SongBo> *songs() const { return m_songs; }
    // Created by the signed-in user: its rows offer "delete".
    bool ownAlbum() const;

    QCoro::Task<> onReload() override;
    // Marks or unmarks at once, and takes it back when the server refuses.
    QCoro::Task<> toggleFavorite();
    Q_INVOKABLE void toggleFavoriteNow() { toggleFavorite(); }
    // Asks first; removes the song from the user's own album.
    QCoro::Task<> deleteMusic(QString songId);
    Q_INVOKABLE void deleteMusicNow(const QString &songId) { deleteMusic(songId); }
    // Plays the album's songs from this one.
    Q_INVOKABLE void playFrom(const QString &songId);

    // The pause that lets the row's menu close before the dialog opens.
    static constexpr int deleteDialogDelayMs = 200;

private:
    AlbumProvider *m_albumApi;
    UserUtil *m_user;
    GetUtil *m_dialogs;
    PlayQueue m_play;
    void show(const AlbumDetailBo &detail);

    QString m_id;
    std::optional<AlbumDetailBo> m_detail;
    RecordListModel<SongBo> *m_songs;
};
