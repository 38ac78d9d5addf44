import QtQuick
import Varuno

// The drag area of the title strip: dragging moves the window, a double click maximises or
// restores it.
MouseArea {
    id: area
    objectName: "titleDragArea"
    property bool moving: false
    property point pressAt
    acceptedButtons: Qt.LeftButton

    onPressed: mouse => {
        moving = false
        pressAt = Qt.point(mouse.x, mouse.y)
    }
    // The move starts with the first movement, so a double click still reaches us.
    onPositionChanged: mouse => {
        if (!pressed)
            return
        if (!moving) {
            moving = true
            if (WindowControls.startMove(area))
                return
        }
        WindowControls.moveBy(area, Qt.point(mouse.x - pressAt.x, mouse.y - pressAt.y))
    }
    onReleased: moving = false
    onDoubleClicked: WindowControls.toggleMaximize(area)
}
