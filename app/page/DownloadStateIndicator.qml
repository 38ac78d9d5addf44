import QtQuick
import Varuno

// A download's state: waiting, the running percentage, done or failed.
Item {
    id: indicator
    objectName: "downloadState"
    property int downloadState: 0
    // The running download's share done, 0 to 1.
    property double progress: 0
    // The state in words: "preparing", "37%", "done" or "failed".
    readonly property string shownText: downloadState === 0 ? "preparing"
                                      : downloadState === 1 ? Math.floor(indicator.progress * 100) + "%"
                                      : downloadState === 2 ? "done" : "failed"
    implicitWidth: Math.max(preparing.visible ? preparing.width : 0, 20, percent.implicitWidth)
    implicitHeight: downloadState === 0 ? preparing.height : (downloadState === 1 ? percent.implicitHeight : 20)

    MongolText {
        id: preparing
        visible: indicator.downloadState === 0
        anchors.horizontalCenter: parent.horizontalCenter
        text: Strings.text("preparing")
        height: Math.min(naturalHeight, 120)
        font.pixelSize: 12
        color: Theme.hint
    }
    Text {
        id: percent
        visible: indicator.downloadState === 1
        anchors.horizontalCenter: parent.horizontalCenter
        text: indicator.shownText
        font.pixelSize: 11
        color: Theme.primary
    }
    Text {
        visible: indicator.downloadState >= 2
        anchors.centerIn: parent
        text: indicator.downloadState === 2 ? FrameIcons.checkCircle : FrameIcons.cancel
        font.family: Icons.family
        font.pixelSize: 20
        color: indicator.downloadState === 2 ? Theme.primary : Theme.error
    }
}
