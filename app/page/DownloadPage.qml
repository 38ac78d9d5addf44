import QtQuick
import Varuno

// The downloads tab: a link to the download folder, then every requested song, newest
// first, with its download state and its menu.
Item {
    id: page
    property string instanceId
    property string route
    readonly property int tab: VarunoTab.Download
    objectName: "downloadPage"

    MongolText {
        id: folderLink
        objectName: "openDownloadFolder"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        text: Strings.text("open_download_folder")
        color: Theme.primary
        height: Math.min(naturalHeight, page.height - 32)
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: DownloadActions.openDownloadFolder()
        }
    }

    ListView {
        id: list
        objectName: "downloadList"
        anchors.left: folderLink.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        orientation: ListView.Horizontal
        clip: true
        model: DownloadService.downloads
        // Tab reaches the list; the arrows then walk its rows.
        activeFocusOnTab: true
        keyNavigationEnabled: true
        currentIndex: -1
        onActiveFocusChanged: {
            if (activeFocus && currentIndex < 0 && count > 0)
                currentIndex = Math.max(0, indexAt(contentX + width / 4, height / 2))
        }
        delegate: DownloadTile {
            height: ListView.view.height
        }
    }

    MouseWheelHorizontalDispatcher {
        target: list
    }
}
