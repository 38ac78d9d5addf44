#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class PlayModeEnum : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlayMode)
    QML_UNCREATABLE("an enumeration")
public:
    // Unscoped, so QML reads the values by the type's name; the class keeps C++ names apart.
    enum Value {
        loop,
        single,
        random,
        // QML reads only capitalised names.
        Loop = loop,
        Single = single,
        Random = random
    };
    Q_ENUM(Value)
};
using PlayMode = PlayModeEnum::Value;

QString storedName(PlayMode mode);
// "PlayMode." followed by the name.
QString toString(PlayMode mode);
std::optional<PlayMode> playModeFromStoredName(const QString &name);
PlayMode nextPlayMode(PlayMode mode);
