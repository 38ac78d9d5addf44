import QtQuick
import Varuno

// The installer download: a 450 x 300 card (taller when its heading needs it) over a dimmed window that outside clicks do not
// close; the bar follows the download, the link opens the official site.
Item {
    id: host
    objectName: "updateDialog"
    visible: UpdateDialog.shown
    readonly property var controller: UpdateDialog.controller

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
        MouseArea { anchors.fill: parent }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 450
        // Taller than 300 when the heading needs it: a heading cut into one word per column
        // does not read.
        height: Math.max(300, Math.min(content.implicitHeight + 60, host.height - 20))
        radius: 8
        color: Theme.surface
        Column {
            id: content
            anchors.centerIn: parent
            spacing: 10
            MongolText {
                objectName: "updateHeading"
                anchors.horizontalCenter: parent.horizontalCenter
                // The text's own breaks put each word in a column of its own; the width
                // decides the columns here.
                text: Strings.text("downloading_new_version").replace(/\n/g, " ")
                height: Math.min(naturalHeight, Math.max(160, host.height - 20 - 60 - 120))
                font.pixelSize: 20
                color: Theme.text
            }
            ThemedProgressBar {
                objectName: "updateProgress"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 380
                from: 0
                to: 1
                value: host.controller ? host.controller.progress : 0
            }
            MongolText {
                objectName: "updateOfficialNote"
                anchors.horizontalCenter: parent.horizontalCenter
                text: Strings.text("download_from_official").replace(/\n/g, " ")
                height: Math.min(naturalHeight, 100)
                font.pixelSize: 10
                color: Theme.hint
            }
            Text {
                objectName: "updateOfficialLink"
                anchors.horizontalCenter: parent.horizontalCenter
                text: AppConfig.officialPageUrl
                font.pixelSize: 10
                color: "blue"
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: UpdateDialog.openOfficialSite()
                }
            }
        }
        IconButton {
            objectName: "updateClose"
            visible: UpdateDialog.closable
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 20 - padding
            glyph: Icons.close
            size: 16
            color: Theme.hint
            onClicked: UpdateDialog.close()
        }
    }
}
