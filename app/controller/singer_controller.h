#pragma once

#include "bo/singer_detail_bo.h"
#include "controller/base_controller.h"
#include "model/record_list_model.h"

class SingerProvider;
// State of one singer's screen; the id names the singer. The header reads "singer"; the
// rows are the "songs" model.
class SingerController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(SingerBo singer READ singer NOTIFY stateChanged)
    Q_PROPERTY(RecordListModelBase *songs READ songs CONSTANT)
public:
    explicit SingerController(QString id, SingerProvider *singerApi, PlayQueue play, QObject *parent = nullptr);
    QString id() const { return m_id; }
    SingerBo singer() const { return m_detail ? m_detail->singer : SingerBo(); }
    RecordListModel<SongBo> *songs() const { return m_songs; }

    QCoro::Task<> onReload() override;
    // Plays the singer's songs from this one.
    Q_INVOKABLE void playFrom(const QString &songId);

private:
    SingerProvider *m_singerApi;
    PlayQueue m_play;
    QString m_id;
    std::optional<SingerDetailBo> m_detail;
    RecordListModel<SongBo> *m_songs;
};
