import QtQuick
import Varuno

// Shows notices centred over the window. New notices stack under showing ones; none takes
// mouse input, so clicks reach what lies beneath.
Item {
    id: host
    objectName: "toastHost"
    enabled: false

    ListModel { id: toasts }

    Connections {
        target: ToastUtil
        function onToastRequested(text, durationMs) {
            toasts.append({ text: text, durationMs: durationMs })
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 8
        Repeater {
            model: toasts
            delegate: Rectangle {
                id: toast
                required property string text
                required property int durationMs
                required property int index
                objectName: "toast"
                radius: 10
                color: Qt.rgba(0, 0, 0, 0.87)
                width: label.implicitWidth + 32
                height: label.implicitHeight + 20
                anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                opacity: 0
                Component.onCompleted: opacity = 1
                Behavior on opacity { NumberAnimation { duration: 250 } }
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: toast.text
                    color: "white"
                    font.pixelSize: 16
                }
                Timer {
                    interval: toast.durationMs
                    running: true
                    onTriggered: toasts.remove(toast.index)
                }
            }
        }
    }
}
