/*
 * Declares the controller for the songs of one package, which onReload() requests by the id given
 * at construction and puts into a single model.
 */
#pragma once

#include "bo/song_bo.h"
#include "controller/base_controller.h"
#include "model/record_list_model.h"

class UserProvider;
// State of a membership package's songs; the id names the package.
class VipSongController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(RecordListModelBase *songs READ songs CONSTANT)
public:
    explicit VipSongController(QString id, UserProvider *userApi, QObject *parent = nullptr);
    QString id() const { return m_id; }
    RecordListModel<SongBo> *songs() const { return m_songs; }

    QCoro::Task<> onReload() override;

private:
    UserProvider *m_userApi;
    // Has no setter, so the property can be CONSTANT and each reload asks for the same package.
    QString m_id;
    RecordListModel<SongBo> *m_songs;
};
