import QtQuick
import QtQuick.Controls
import Varuno

// Shows the dialogs asked for through GetUtil, modally, one above the other.
Item {
    id: host
    objectName: "dialogHost"

    Component {
        id: dialogComponent
        Popup {
            id: popup
            property int dialogId
            property var info: GetUtil.dialog(dialogId)
            objectName: "dialog_" + dialogId
            parent: Overlay.overlay
            anchors.centerIn: parent
            modal: true
            // A press outside closes the popup only when allowed; GetUtil then finishes it
            // with no value. Buttons never close it themselves: their callbacks decide.
            closePolicy: info.barrierDismissible ? Popup.CloseOnPressOutside : Popup.NoAutoClose
            onClosed: GetUtil.barrierClicked(dialogId)
            padding: 20
            Overlay.modal: Rectangle {
                color: Qt.rgba(0, 0, 0, 0.54)
            }
            background: Rectangle { color: "white"; radius: 4 }
            contentItem: Row {
                spacing: 16
                MongolText {
                    objectName: "dialogTitle"
                    visible: popup.info.hasTitle
                    text: popup.info.title
                    font.pixelSize: 20
                    height: Math.min(naturalHeight, 320)
                }
                MongolText {
                    objectName: "dialogContent"
                    text: popup.info.content
                    font.pixelSize: 16
                    height: Math.min(naturalHeight, 320)
                }
                Column {
                    spacing: 8
                    anchors.bottom: parent.bottom
                    MongolButton {
                        objectName: "dialogConfirm"
                        visible: popup.info.hasConfirm
                        kind: "filled"
                        text: popup.info.textConfirm
                        onClicked: GetUtil.confirmPressed(popup.dialogId)
                    }
                    MongolButton {
                        objectName: "dialogCancel"
                        visible: popup.info.hasCancel
                        kind: "outlined"
                        text: popup.info.textCancel
                        onClicked: GetUtil.cancelPressed(popup.dialogId)
                    }
                }
            }
        }
    }

    // The dialogs on screen by id.
    property var shown: ({})
    Connections {
        target: GetUtil
        function onDialogOpened(id) {
            const d = dialogComponent.createObject(host, { dialogId: id })
            host.shown[id] = d
            // qmllint disable type
            d.open()
            // qmllint enable type
        }
        function onDialogClosed(id) {
            const d = host.shown[id]
            if (d) {
                delete host.shown[id]
                d.close()
                d.destroy()
            }
        }
    }
}
