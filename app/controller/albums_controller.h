#pragma once

#include "bo/album_bo.h"
#include "controller/base_controller.h"
#include "model/record_list_model.h"

class AlbumProvider;
class Pages;
// State of an album group's screen; the id names the group.
class AlbumsController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(RecordListModelBase *albums READ albums CONSTANT)
public:
    explicit AlbumsController(QString id, AlbumProvider *albumApi, Pages *pages, QObject *parent = nullptr);
    QString id() const { return m_id; }
    RecordListModel<AlbumBo> *albums() const { return m_albums; }

    QCoro::Task<> onReload() override;
    // Opens the album of that row.
    Q_INVOKABLE void open(int row);

private:
    AlbumProvider *m_albumApi;
    Pages *m_pages;
    QString m_id;
    RecordListModel<AlbumBo> *m_albums;
};
