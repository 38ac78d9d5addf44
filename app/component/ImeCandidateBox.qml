import QtQuick
import QtQuick.Controls
import Varuno

// The floating box of the word being composed: its Latin letters, a divider and the
// numbered candidates of the current page, the first of them (Space's pick) highlighted.
Popup {
    id: box
    required property ImeInputState ime
    readonly property int fontSize: 16

    objectName: "imeCandidateBox"
    parent: Overlay.overlay
    x: ime.candidateBoxPosition.x
    y: ime.candidateBoxPosition.y
    visible: ime.candidateBoxShown
    closePolicy: Popup.NoAutoClose
    padding: 4
    background: Rectangle {
        color: Theme.background
        border.width: 1
        border.color: Theme.divider
    }

    // Named parts inside: made at once rather than deferred, which these small boxes can afford.
    // qmllint disable deferred-property-id
    contentItem: Column {
        id: column
        spacing: 2
        // What the candidate cells may use of the 200 px the whole box may take.
        readonly property real cellHeight: Math.max(0, ime.boxMaxHeight - box.topPadding - box.bottomPadding
                                                    - latin.height - divider.height - 2 * spacing)
        Text {
            id: latin
            objectName: "imeLatin"
            text: box.ime.latinBuffer
            color: Theme.text
            font.pixelSize: box.fontSize
        }
        Rectangle {
            id: divider
            objectName: "imeDivider"
            width: cells.width
            height: 1
            color: Theme.divider
        }
        Row {
            id: cells
            Repeater {
                model: box.ime.pageLabels
                delegate: Item {
                    required property int index
                    required property string modelData
                    objectName: "imeCandidate"
                    width: box.ime.candidateCellWidth
                    height: Math.min(label.naturalHeight, column.cellHeight)
                    MongolText {
                        id: label
                        objectName: "imeCandidateText"
                        anchors.top: parent.top
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: parent.height
                        maxLines: 1
                        text: parent.modelData
                        color: parent.index === 0 ? Theme.primary : Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: box.fontSize
                    }
                }
            }
        }
    }
}
