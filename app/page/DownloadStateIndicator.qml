import QtQuick
import Varuno

// A download's state: waiting, the running percentage, done or failed.
Item {
    id: indicator
    objectName: "downloadState"
    property int downloadState: DownloadState.WillDownload
    // The running download's share done, 0 to 1.
    property double progress: 0
    // The state in words: "preparing", "37%", "done" or "failed".
    readonly property string shownText: downloadState === DownloadState.WillDownload ? "preparing"
                                      : downloadState === DownloadState.Downloading ? Math.floor(indicator.progress * 100) + "%"
                                      : downloadState === DownloadState.DidDownload ? "done" : "failed"
    implicitWidth: Math.max(preparing.visible ? preparing.width : 0, 20, percent.implicitWidth)
    implicitHeight: downloadState === DownloadState.WillDownload ? preparing.height : (downloadState === DownloadState.Downloading ? percent.implicitHeight : 20)

    MongolText {
        id: preparing
        visible: indicator.downloadState === DownloadState.WillDownload
        anchors.horizontalCenter: parent.horizontalCenter
        text: Strings.text("preparing")
        height: Math.min(naturalHeight, 120)
        font.pixelSize: 12
        color: Theme.hint
    }
    Text {
        id: percent
        visible: indicator.downloadState === DownloadState.Downloading
        anchors.horizontalCenter: parent.horizontalCenter
        text: indicator.shownText
        font.pixelSize: 11
        color: Theme.primary
    }
    Text {
        visible: indicator.downloadState >= 2
        anchors.centerIn: parent
        text: indicator.downloadState === DownloadState.DidDownload ? FrameIcons.checkCircle : FrameIcons.cancel
        font.family: Icons.family
        Accessible.ignored: true
        font.pixelSize: 20
        color: indicator.downloadState === DownloadState.DidDownload ? Theme.primary : Theme.error
    }
}
