import QtQuick
import QtQuick.Controls
import Varuno

// The theme's progress bar: the done part in the primary colour on a faint track of it,
// 4 high, instead of the control style's own colours.
ProgressBar {
    id: bar
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 4
        radius: 2
        color: Qt.rgba(0, 0.65, 0.64, 0.25)
    }
    contentItem: Item {
        implicitWidth: 200
        implicitHeight: 4
        Rectangle {
            width: bar.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Theme.primary
        }
    }
}
