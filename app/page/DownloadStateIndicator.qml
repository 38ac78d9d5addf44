import QtQuick
import Varuno

// A download's state: waiting, the running percentage, done or failed.
Item {
    id: indicator
    objectName: "downloadState"
    property int downloadState: DownloadState.willDownload
    // The running download's share done, 0 to 1.
    property double progress: 0
    // The state in words: "preparing", "37%", "done" or "failed".
    readonly property string shownText: downloadState === DownloadState.willDownload ? "preparing"
                                      : downloadState === DownloadState.downloading ? Math.floor(indicator.progress * 100) + "%"
                                      : downloadState === DownloadState.didDownload ? "done" : "failed"
    implicitWidth: Math.max(preparing.visible ? preparing.width : 0, 20, percent.implicitWidth)
    implicitHeight: downloadState === DownloadState.willDownload ? preparing.height : (downloadState === DownloadState.downloading ? percent.implicitHeight : 20)

    MongolText {
        id: preparing
        visible: indicator.downloadState === DownloadState.willDownload
        anchors.horizontalCenter: parent.horizontalCenter
        text: Strings.text("preparing")
        height: Math.min(naturalHeight, 120)
        font.pixelSize: 12
        color: Theme.hint
    }
    Text {
        id: percent
        visible: indicator.downloadState === DownloadState.downloading
        anchors.horizontalCenter: parent.horizontalCenter
        text: indicator.shownText
        font.pixelSize: 11
        color: Theme.primary
    }
    Text {
        visible: indicator.downloadState >= 2
        anchors.centerIn: parent
        text: indicator.downloadState === DownloadState.didDownload ? FrameIcons.checkCircle : FrameIcons.cancel
        font.family: Icons.family
        font.pixelSize: 20
        color: indicator.downloadState === DownloadState.didDownload ? Theme.primary : Theme.error
    }
}
