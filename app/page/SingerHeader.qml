import QtQuick
import Varuno

// The singer's header: the 200 x 200 portrait, and below it the name beside the
// description when there is one.
Item {
    id: header
    objectName: "singerHeader"
    property var singer

    implicitWidth: Math.max(portrait.width, details.implicitWidth) + 16
    width: implicitWidth
    Column {
        x: 8
        spacing: 10
        TesmarImage {
            id: portrait
            objectName: "singerPortrait"
            width: 200
            height: 200
            cornerRadius: 8
            source: header.singer ? header.singer.photos : ""
        }
        Row {
            id: details
            spacing: 16
            leftPadding: 16
            MongolText {
                objectName: "singerName"
                text: header.singer ? header.singer.name : ""
                height: Math.min(naturalHeight, Math.max(40, header.height - 200 - 30))
                maxLines: 1
                elide: true
                font.pixelSize: 18
                color: Theme.text
                CopyArea { text: parent.text }
            }
            MongolText {
                objectName: "singerResume"
                visible: text.length > 0
                text: header.singer ? header.singer.resumeText : ""
                height: Math.min(naturalHeight, Math.max(40, header.height - 200 - 30))
                maxLines: 3
                elide: true
                font.pixelSize: 14
                color: Theme.hint
            }
        }
    }
}
