#pragma once

#include "controller/my_create_album_controller.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class QQmlEngine;
class QJSEngine;

// The personal-album dialogs' program-wide side. The root object draws the name dialog;
// the album picker is a view its owner places, backed by the registered controller.
class AlbumDialogs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool createShown READ createShown NOTIFY createShownChanged)
public:
    static AlbumDialogs *instance();
    static AlbumDialogs *create(QQmlEngine *, QJSEngine *);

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
    explicit AlbumDialogs(QObject *parent = nullptr) : QObject(parent) {}
    void closeCreate(std::optional<QString> result);
    bool m_createShown = false;
    std::optional<QString> m_result;
};
