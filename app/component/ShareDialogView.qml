import QtQuick
import Varuno

// The share dialog: a 400 x 300 card with the caption, the song's share link as a QR code
// and the scan hint. A click beside the card or Escape closes it.
Item {
    id: host
    objectName: "shareDialogHost"
    visible: ShareDialog.shown
    readonly property var controller: ShareDialog.controller

    Keys.onEscapePressed: ShareDialog.close()
    onVisibleChanged: if (visible) forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
        MouseArea {
            anchors.fill: parent
            onClicked: ShareDialog.close()
        }
    }
    Rectangle {
        objectName: "shareDialog"
        anchors.centerIn: parent
        width: 400
        height: 300
        radius: 8
        color: Theme.surface
        MouseArea { anchors.fill: parent }
        LoadStateView {
            anchors.fill: parent
            controller: host.controller
            builder: Component {
                Item {
                    property var value
                    Row {
                        anchors.centerIn: parent
                        spacing: 16
                        MongolText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: Strings.text("share")
                            height: Math.min(naturalHeight, 260)
                            font.family: Theme.titleFontFamily
                            font.pixelSize: Theme.titleFontSize
                            color: Theme.text
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 150
                            height: 150
                            radius: 8
                            color: "white"
                            border.width: 1
                            border.color: Qt.rgba(0, 0, 0, 0.1)
                            QrCode {
                                objectName: "shareQrCode"
                                anchors.fill: parent
                                anchors.margins: 6
                                text: host.controller ? host.controller.link : ""
                            }
                        }
                        Item {
                            anchors.verticalCenter: parent.verticalCenter
                            width: hint.width
                            height: hint.height + 100
                            MongolText {
                                id: hint
                                y: 50
                                text: Strings.text("scan_code_share")
                                height: Math.min(naturalHeight, 200)
                                color: Theme.text
                            }
                        }
                    }
                }
            }
        }
    }
}
