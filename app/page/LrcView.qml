import QtQuick
import Varuno

// The lyrics as a row of vertical lines, the sung line in the primary colour and kept in
// view: scrolled to the leading edge near the start, the trailing edge near the end and the
// middle otherwise, each scroll over 200 ms. A click on a line plays from there.
Item {
    id: view
    objectName: "lrcView"
    property var controller

    readonly property int current: LrcService.highlightedIndex

    ListView {
        id: list
        objectName: "lrcList"
        anchors.fill: parent
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: LrcService.lines
        delegate: MongolText {
            id: line
            required property int index
            required property var modelData
            objectName: "lrcLine_" + index
            // A carriage return left by Windows line ends is not part of the words.
            text: modelData.text.replace(/\r$/, "")
            // A line longer than the view is high goes on in further columns, never cut.
            height: Math.min(naturalHeight, list.height)
            font.pixelSize: 16
            color: index === view.current ? Theme.primary : Theme.text
            MouseArea {
                objectName: "lrcLineArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: PlayService.seekTo(line.modelData.timeMs)
            }
        }
        // qmllint disable type
        onCountChanged: Qt.callLater(view.follow)
        // qmllint enable type
    }
    MouseWheelHorizontalDispatcher {
        target: list
    }
    NumberAnimation {
        id: scroll
        target: list
        property: "contentX"
        duration: 200
        easing.type: Easing.Linear
    }

    onCurrentChanged: follow()

    function visibleIndex(x) {
        return list.indexAt(list.contentX + x, list.contentY + list.height / 2)
    }
    // The first and last lines at least partly in view.
    function visibleRange() {
        let first = -1, last = -1
        for (let x = 0; x < list.width; x += 4) {
            const i = visibleIndex(x)
            if (i < 0)
                continue
            if (first < 0)
                first = i
            last = i
        }
        return [first, last]
    }
    function follow() {
        if (!view.controller || list.count === 0)
            return
        const range = visibleRange()
        if (range[0] < 0)
            return
        const target = view.controller.lrcScrollTarget(Math.max(0, view.current), range[0], range[1], list.count)
        if (target.index === undefined)
            return
        const mode = target.alignment === 0 ? ListView.Beginning
                   : target.alignment === 1 ? ListView.End : ListView.Center
        const from = list.contentX
        list.positionViewAtIndex(target.index, mode)
        const to = list.contentX
        list.contentX = from
        if (Math.abs(to - from) < 1)
            return
        scroll.stop()
        scroll.from = from
        scroll.to = to
        scroll.start()
    }
}
