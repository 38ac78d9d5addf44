import QtQuick
// Read only through the window's content item below, where the linter does not follow it.
import QtQuick.Controls // qmllint disable unused-imports
import Varuno

// Notices centred over the window. A new notice does not remove those already showing;
// none takes mouse input, so clicks reach what lies beneath.
Item {
    id: host
    objectName: "toastHost"
    enabled: false

    ListModel { id: toasts }
    property int nextId: 0

    Connections {
        target: ToastUtil
        function onToastRequested(text, durationMs) {
            toasts.append({ toastId: host.nextId++, text: text, durationMs: durationMs })
        }
    }

    function removeToast(toastId) {
        for (let i = 0; i < toasts.count; ++i) {
            if (toasts.get(i).toastId === toastId) {
                toasts.remove(i)
                return
            }
        }
    }

    // Dialogs, menus and pop-up panels live in the window's overlay layer; a notice raised
    // while one is open belongs above its card and scrim, so the notices live there too,
    // above every pop-up. The overlay is known only once the host is in a window.
    Item {
        id: layer
        objectName: "toastLayer"
        // qmllint disable type
        parent: host.Window.window ? host.Window.window.contentItem.Overlay.overlay : host
        // qmllint enable type
        anchors.fill: parent
        z: 1000
        enabled: false

        Row {
            anchors.centerIn: parent
            spacing: 8
            Repeater {
                model: toasts
                delegate: Rectangle {
                    id: toast
                    required property int toastId
                    required property string text
                    required property int durationMs
                    objectName: "toast"
                    radius: 8
                    color: Qt.rgba(0, 0, 0, 0.7)
                    width: label.implicitWidth + 24
                    height: label.height + 24
                    opacity: 0
                    Component.onCompleted: opacity = 1
                    Behavior on opacity { NumberAnimation { duration: 250 } }
                    MongolText {
                        id: label
                        anchors.centerIn: parent
                        text: toast.text
                        color: "white"
                        font.family: "OnonSans"
                        font.pixelSize: 15
                        // At most 200 tall in all: longer text wraps into further columns.
                        height: Math.min(naturalHeight, 200 - 24)
                    }
                    Timer {
                        interval: toast.durationMs
                        running: true
                        onTriggered: host.removeToast(toast.toastId)
                    }
                }
            }
        }
    }
}
