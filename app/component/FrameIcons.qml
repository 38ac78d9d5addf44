pragma Singleton
import QtQuick

// Glyphs of the frame, the playing bar and the downloads screen that the shared icon table
// does not name, from the same icon font.
QtObject {
    readonly property string restore: "\uf11e"
    readonly property string playCircle: "\uf11f"
    readonly property string pauseCircle: "\uf120"
    readonly property string volumeUp: "\uf110"
    readonly property string volumeOff: "\uf121"
    readonly property string queueChart: "\uf122"
    readonly property string doubleArrow: "\uf123"
    readonly property string checkCircle: "\uf124"
    readonly property string cancel: "\uf125"
    readonly property string refresh: "\uf126"
    readonly property string helpOutline: "\uf116"
}
