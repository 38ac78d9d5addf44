#pragma once

#include "bo/song_bo.h"
#include "controller/base_controller.h"
#include "model/record_list_model.h"

class SongProvider;
// State of the new-songs screen.
class NewSongsController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
    Q_PROPERTY(RecordListModelBase *songs READ songs CONSTANT)
public:
    explicit NewSongsController(SongProvider *songApi, PlayQueue play, QObject *parent = nullptr);
    RecordListModel<SongBo> *songs() const { return m_songs; }

    QCoro::Task<> onReload() override;
    // Replaces the queue with the whole list and plays this song.
    Q_INVOKABLE void playFrom(const QString &songId);

private:
    SongProvider *m_songApi;
    PlayQueue m_play;
    RecordListModel<SongBo> *m_songs;
};
