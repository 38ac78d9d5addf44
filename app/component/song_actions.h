#pragma once

#include "controller/base_controller.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// What a song row's menu offers and does: play the song now or next, copy its name, and
// delete it where the list allows (the list does that itself).
class SongActions : public QObject
{
    Q_OBJECT
public:
    explicit SongActions(PlayQueue play, QObject *parent = nullptr) : QObject(parent), m_play(std::move(play)) {}

    // The menu's keys, in order.
    static QStringList menuKeys(bool canDelete);
    // The same as {text, key} entries for the menu.
    Q_INVOKABLE QVariantList menuEntries(bool canDelete) const;
    // Runs the entry for the row's song; false for "delete" (and unknown keys), which the
    // row hands to its list.
    Q_INVOKABLE bool trigger(const QString &key, const QVariant &song);

private:
    PlayQueue m_play;
};
