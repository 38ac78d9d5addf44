import QtQuick
import QtQuick.Controls
import Varuno

// A pop-up menu of vertical entries standing side by side. entries: [{ text, key }].
Popup {
    id: menu
    property var entries: []
    signal triggered(string key)
    padding: 4
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        color: "white"
        radius: 4
        border.color: Theme.divider
    }
    // Named parts inside: made at once rather than deferred, which these small boxes can afford.
    // qmllint disable deferred-property-id
    contentItem: Row {
        spacing: 0
        Repeater {
            model: menu.entries
            delegate: Rectangle {
                required property var modelData
                objectName: "menuEntry_" + modelData.key
                implicitWidth: entryText.implicitWidth + 16
                implicitHeight: Math.max(entryText.implicitHeight + 16, 80)
                color: entryArea.containsMouse ? Qt.rgba(0, 0, 0, 0.06) : "transparent"
                Accessible.role: Accessible.MenuItem
                Accessible.name: Menksoft.toUnicode(modelData.text)
                Accessible.onPressAction: {
                    menu.close()
                    menu.triggered(modelData.key)
                }
                MongolText {
                    id: entryText
                    Accessible.ignored: true
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.top
                    anchors.topMargin: 8
                    text: modelData.text
                }
                MouseArea {
                    id: entryArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        menu.close()
                        menu.triggered(modelData.key)
                    }
                }
            }
        }
    }
}
