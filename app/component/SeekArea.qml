import QtQuick
import QtQuick.Controls
import Varuno

// Elapsed and total time above a seek bar. While the bar is dragged it follows the pointer;
// the elapsed time keeps showing the playing position, and the seek happens on release.
Item {
    id: area
    Text {
        objectName: "positionText"
        x: 18
        y: 8
        // qmllint disable type
        text: DurationUtil.format(PlayService.position)
        // qmllint enable type
        font.family: Theme.latinFontFamily
        font.pixelSize: 12
        color: Theme.hint
    }
    Text {
        objectName: "durationText"
        anchors.right: parent.right
        anchors.rightMargin: 18
        y: 8
        // qmllint disable type
        text: DurationUtil.format(PlayService.duration)
        // qmllint enable type
        font.family: Theme.latinFontFamily
        font.pixelSize: 12
        color: Theme.hint
    }
    ThemedSlider {
        id: slider
        objectName: "seekSlider"
        Accessible.name: Menksoft.controlName("position")
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        height: 20
        from: 0
        // qmllint disable type
        to: Math.max(1, Math.floor(PlayService.duration / 1000))
        // qmllint enable type
        stepSize: 1
        snapMode: Slider.SnapAlways
        // qmllint disable type
        value: Math.floor(SeekBarController.position / 1000)
        // qmllint enable type
        onPressedChanged: {
            if (pressed)
                SeekBarController.startSeek(value)
            else
                SeekBarController.endSeek(value)
        }
        onMoved: SeekBarController.seeking(value)
    }
}
