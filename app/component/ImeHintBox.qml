import QtQuick
import QtQuick.Controls
import Varuno

// Tells how a double Shift switches Mongolian input; shown beside the field as it takes focus.
Popup {
    id: box
    required property ImeInputState ime

    objectName: "imeHintBox"
    parent: Overlay.overlay
    x: ime.hintBoxPosition.x
    y: ime.hintBoxPosition.y
    // A click puts it away, so it never keeps a button beside the field out of reach.
    property bool dismissed: false
    visible: ime.hintBoxShown && !dismissed
    Connections {
        target: box.ime
        function onStateChanged() {
            if (!box.ime.hintBoxShown)
                box.dismissed = false
        }
    }
    closePolicy: Popup.NoAutoClose
    padding: 8
    background: Rectangle {
        color: Theme.background
        border.width: 1
        border.color: Theme.divider
    }
    // Wrapped so that the popup sizing its content does not fight the text's own height.
    // Named parts inside: made at once rather than deferred, which these small boxes can afford.
    // qmllint disable deferred-property-id
    contentItem: Item {
        implicitWidth: hint.implicitWidth
        implicitHeight: hint.height
        MouseArea {
            objectName: "imeHintDismiss"
            anchors.fill: parent
            onClicked: box.dismissed = true
        }
        MongolText {
            id: hint
            objectName: "imeHintText"
            anchors.centerIn: parent
            text: box.ime.hintText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 16
            height: Math.min(naturalHeight, box.ime.boxMaxHeight - box.topPadding - box.bottomPadding)
        }
    }
}
