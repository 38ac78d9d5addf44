import QtQuick
import QtQuick.Window
import Varuno

// The banner strip: 500 x 200 pages whatever the width, the front one enlarged and its
// neighbours showing at the sides; endless, snapping, turning every 4 s while it is seen and
// nobody holds it. Dots below follow the page in front; a click on a dot turns to its page.
Item {
    id: strip
    objectName: "bannerStrip"
    property var items
    // The page in front.
    property int current: 0
    // False while another screen covers this one.
    property bool pageActive: true
    signal itemClicked(int index)

    readonly property int count: items ? items.count : 0
    readonly property real pageWidth: 500
    readonly property real pageHeight: 200
    readonly property bool seen: visible && pageActive && Window.window !== null
                                 && Window.window.visibility !== Window.Minimized
                                 && Window.window.visibility !== Window.Hidden
    readonly property bool turning: timer.running

    implicitHeight: pageHeight + 10 + 6

    // Turns to a page by the shortest way round, ending on the whole page even when asked
    // during a turn.
    function turnTo(index) {
        if (count === 0)
            return
        let diff = ((count - index) - path.offset) % count
        if (diff > count / 2)
            diff -= count
        else if (diff < -count / 2)
            diff += count
        if (Math.abs(diff) < 0.001 && index !== path.currentIndex)
            diff = -count
        turn.stop()
        turn.from = path.offset
        turn.to = Math.round(path.offset + diff)
        turn.start()
    }
    function next() {
        if (count === 0)
            return
        turn.stop()
        turn.from = path.offset
        turn.to = path.offset - 1
        turn.start()
    }

    PathView {
        id: path
        objectName: "bannerPath"
        width: parent.width
        height: strip.pageHeight
        model: strip.items
        clip: true
        readonly property int shown: Math.max(1, Math.min(strip.count, 2 * Math.ceil((width / strip.pageWidth + 1) / 2) + 1))
        pathItemCount: shown
        preferredHighlightBegin: 0.5
        preferredHighlightEnd: 0.5
        highlightRangeMode: PathView.StrictlyEnforceRange
        snapMode: PathView.SnapOneItem
        highlightMoveDuration: 800
        path: Path {
            startX: path.width / 2 - path.shown * strip.pageWidth / 2
            startY: strip.pageHeight / 2
            PathLine {
                x: path.width / 2 + path.shown * strip.pageWidth / 2
                y: strip.pageHeight / 2
            }
        }
        onCurrentIndexChanged: strip.current = currentIndex
        onMovementEnded: timer.restart()
        delegate: Item {
            id: page
            required property int index
            required property string photos
            objectName: "bannerPage"
            width: strip.pageWidth
            height: strip.pageHeight
            z: PathView.isCurrentItem ? 1 : 0
            scale: PathView.isCurrentItem ? 1.0 : 0.86
            Behavior on scale { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
            TesmarImage {
                anchors.fill: parent
                anchors.margins: 4
                cornerRadius: 8
                source: page.photos
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: strip.itemClicked(page.index)
            }
        }
    }

    // Fast out, slow in.
    NumberAnimation {
        id: turn
        target: path
        property: "offset"
        duration: 800
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1]
    }

    Timer {
        id: timer
        objectName: "bannerTimer"
        interval: 4000
        repeat: true
        running: strip.count > 0 && strip.seen && !path.moving && !path.dragging && !holder.pressed
        onTriggered: strip.next()
    }
    // Holding the strip stops the turning; the click itself still reaches the page.
    TapHandler {
        id: holder
        target: path
        gesturePolicy: TapHandler.DragThreshold
    }

    Item {
        id: dots
        objectName: "bannerDots"
        anchors.horizontalCenter: parent.horizontalCenter
        y: strip.pageHeight + 10
        width: Math.max(0, strip.count * 14 - 8)
        height: 6
        Repeater {
            model: strip.count
            delegate: Rectangle {
                required property int index
                objectName: "bannerDot"
                x: index * 14
                width: 6
                height: 6
                radius: 3
                color: Qt.rgba(0, 0, 0, 0.1)
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        strip.turnTo(parent.index)
                        timer.restart()
                    }
                }
            }
        }
        // The worm: its two ends follow the dot in front at different paces, so it
        // stretches on the way.
        Rectangle {
            id: worm
            objectName: "bannerWorm"
            property real leftEdge: strip.current * 14
            property real rightEdge: strip.current * 14 + 6
            Behavior on leftEdge { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
            Behavior on rightEdge { NumberAnimation { duration: 300; easing.type: Easing.InOutCubic } }
            x: Math.min(leftEdge, rightEdge - 6)
            width: Math.max(6, rightEdge - leftEdge)
            height: 6
            radius: 3
            color: Theme.primary
        }
    }
}
