import QtQuick
import QtQuick.Window
import Varuno

// The frameless window's edges and corners: dragging one resizes the window through the
// window manager (by hand where it cannot). Not there while the window is maximised.
Item {
    id: frameEdges
    objectName: "windowEdges"
    // How far into the window an edge reaches.
    property int grip: 5
    readonly property bool active: Window.window !== null
                                    && Window.window.visibility !== Window.Maximized
                                    && Window.window.visibility !== Window.FullScreen
    visible: active

    component Edge: MouseArea {
        id: area
        required property int edges
        property bool handed: false
        property point pressAt
        acceptedButtons: Qt.LeftButton
        hoverEnabled: true
        onPressed: mouse => {
            pressAt = Qt.point(mouse.x, mouse.y)
            handed = WindowControls.startResize(area, edges)
        }
        onPositionChanged: mouse => {
            if (pressed && !handed)
                WindowControls.resizeBy(area, edges, Qt.point(mouse.x - pressAt.x, mouse.y - pressAt.y))
        }
    }

    Edge { objectName: "edgeLeft"; edges: Qt.LeftEdge; cursorShape: Qt.SizeHorCursor
           x: 0; y: frameEdges.grip; width: frameEdges.grip; height: parent.height - 2 * frameEdges.grip }
    Edge { objectName: "edgeRight"; edges: Qt.RightEdge; cursorShape: Qt.SizeHorCursor
           x: parent.width - frameEdges.grip; y: frameEdges.grip; width: frameEdges.grip; height: parent.height - 2 * frameEdges.grip }
    Edge { objectName: "edgeTop"; edges: Qt.TopEdge; cursorShape: Qt.SizeVerCursor
           x: frameEdges.grip; y: 0; width: parent.width - 2 * frameEdges.grip; height: frameEdges.grip }
    Edge { objectName: "edgeBottom"; edges: Qt.BottomEdge; cursorShape: Qt.SizeVerCursor
           x: frameEdges.grip; y: parent.height - frameEdges.grip; width: parent.width - 2 * frameEdges.grip; height: frameEdges.grip }
    Edge { objectName: "edgeTopLeft"; edges: Qt.TopEdge | Qt.LeftEdge; cursorShape: Qt.SizeFDiagCursor
           x: 0; y: 0; width: frameEdges.grip * 2; height: frameEdges.grip * 2 }
    Edge { objectName: "edgeTopRight"; edges: Qt.TopEdge | Qt.RightEdge; cursorShape: Qt.SizeBDiagCursor
           x: parent.width - frameEdges.grip * 2; y: 0; width: frameEdges.grip * 2; height: frameEdges.grip * 2 }
    Edge { objectName: "edgeBottomLeft"; edges: Qt.BottomEdge | Qt.LeftEdge; cursorShape: Qt.SizeBDiagCursor
           x: 0; y: parent.height - frameEdges.grip * 2; width: frameEdges.grip * 2; height: frameEdges.grip * 2 }
    Edge { objectName: "edgeBottomRight"; edges: Qt.BottomEdge | Qt.RightEdge; cursorShape: Qt.SizeFDiagCursor
           x: parent.width - frameEdges.grip * 2; y: parent.height - frameEdges.grip * 2; width: frameEdges.grip * 2; height: frameEdges.grip * 2 }
}
