#pragma once

#include "controller/base_controller.h"

// State of one album's screen; the id names the album.
class AlbumController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
    Q_PROPERTY(QString id READ id CONSTANT)
public:
    explicit AlbumController(QString id = {}, QObject *parent = nullptr) : BaseController(parent), m_id(std::move(id)) {}
    QString id() const { return m_id; }

private:
    QString m_id;
};
