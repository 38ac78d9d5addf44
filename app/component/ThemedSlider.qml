import QtQuick
import QtQuick.Controls
import Varuno

// The theme's slider: a round thumb of radius 5 on a track 2 high.
Slider {
    id: slider
    padding: 6
    background: Item {
        x: slider.leftPadding
        y: slider.topPadding
        width: slider.availableWidth
        height: slider.availableHeight
        Rectangle {
            anchors.centerIn: parent
            width: slider.horizontal ? parent.width : Theme.sliderTrackHeight
            height: slider.horizontal ? Theme.sliderTrackHeight : parent.height
            color: Qt.rgba(0, 0.65, 0.64, 0.25)
        }
        Rectangle {
            x: 0
            y: slider.horizontal ? (parent.height - height) / 2 : slider.visualPosition * parent.height
            width: slider.horizontal ? slider.visualPosition * parent.width : Theme.sliderTrackHeight
            height: slider.horizontal ? Theme.sliderTrackHeight : (1 - slider.visualPosition) * parent.height
            anchors.horizontalCenter: slider.horizontal ? undefined : parent.horizontalCenter
            color: Theme.primary
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + (slider.horizontal ? slider.visualPosition * (slider.availableWidth - width)
                                                   : (slider.availableWidth - width) / 2)
        y: slider.topPadding + (slider.horizontal ? (slider.availableHeight - height) / 2
                                                  : slider.visualPosition * (slider.availableHeight - height))
        width: 2 * Theme.sliderThumbRadius
        height: width
        radius: width / 2
        color: Theme.primary
    }
}
