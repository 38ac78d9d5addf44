#pragma once

#include "bo/album_bo.h"
#include "controller/base_controller.h"
#include "model/record_list_model.h"

class AlbumProvider;
// The albums the signed-in user created, for the picker that adds a song to one of them.
class MyCreateAlbumController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the album picker")
    Q_PROPERTY(RecordListModelBase *albums READ albums CONSTANT)
public:
    explicit MyCreateAlbumController(AlbumProvider *albumApi, QObject *parent = nullptr);
    RecordListModel<AlbumBo> *albums() const { return m_albums; }
    QCoro::Task<> onReload() override;

private:
    AlbumProvider *m_albumApi;
    RecordListModel<AlbumBo> *m_albums;
};
