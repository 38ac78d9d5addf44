#pragma once

#include "controller/my_create_album_controller.h"

#include <QObject>
#include <QString>
#include <optional>
#include <qcorotask.h>

class AlbumProvider;
class Controllers;

// The personal-album dialogs' program-wide side. The root object draws the name dialog;
// the album picker is a view its owner places, backed by the registered controller.
class AlbumDialogs : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool createShown READ createShown NOTIFY createShownChanged)
public:
    AlbumDialogs(Controllers *controllers, AlbumProvider *albumApi, QObject *parent = nullptr)
        : QObject(parent), m_controllers(controllers), m_albumApi(albumApi)
    {
    }

    bool createShown() const { return m_createShown; }
    // Asks for a new album's name: the trimmed name, or none when the dialog is dismissed.
    QCoro::Task<std::optional<QString>> createAlbum();
    // "create" or Enter: closes with the trimmed name; a blank name keeps the dialog open.
    Q_INVOKABLE bool submitCreate(const QString &text);
    Q_INVOKABLE void dismissCreate();

    // The picker's controller: the registered one, or a new one (which loads).
    Q_INVOKABLE MyCreateAlbumController *pickerController();

Q_SIGNALS:
    void createShownChanged();
    void createClosed();

private:
    Controllers *m_controllers;
    AlbumProvider *m_albumApi;
    void closeCreate(std::optional<QString> result);
    bool m_createShown = false;
    std::optional<QString> m_result;
};
