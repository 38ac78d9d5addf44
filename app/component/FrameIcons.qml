pragma Singleton
import QtQuick

// Glyphs of the frame, the playing bar and the downloads screen that the shared icon table
// does not name, from the same Material Icons font.
QtObject {
    readonly property string restore: "\ue3e0"
    readonly property string playCircle: "\ue038"
    readonly property string pauseCircle: "\ue035"
    readonly property string volumeUp: "\ue050"
    readonly property string volumeOff: "\ue04f"
    readonly property string queueChart: "\ue85c"
    readonly property string doubleArrow: "\uea50"
    readonly property string checkCircle: "\ue86c"
    readonly property string cancel: "\ue5c9"
    readonly property string refresh: "\ue5d5"
    readonly property string helpOutline: "\ue8fd"
}
