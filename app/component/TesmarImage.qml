import QtQuick
import QtQuick.Window

// A picture from the network in a tinted box with rounded corners. The tinted box is all
// that shows while the picture loads, when it fails, or without an address.
Rectangle {
    id: box
    property string source
    property real cornerRadius: 0
    // Height over width of the picture, 0 until it has arrived: lets an owner size the box
    // after the picture.
    readonly property real pictureAspect: picture.aspect
    radius: cornerRadius
    color: Qt.rgba(0, 0, 0, 0.1)
    clip: true

    // Addresses come from the server: only web ones are loaded, never a local file.
    readonly property bool webAddress: /^https?:\/\/[^\/?#\s]/i.test(box.source)

    Image {
        id: picture
        objectName: "tesmarPicture"
        // Taken once per address: the decoded size follows the box, so a box sized after
        // the picture would otherwise decode again and again.
        property real aspect: 0
        onSourceChanged: aspect = 0
        onStatusChanged: {
            if (status === Image.Ready && aspect === 0 && implicitWidth > 0)
                aspect = implicitHeight / implicitWidth
        }
        anchors.fill: parent
        visible: box.webAddress
        source: box.webAddress ? box.source : ""
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignHCenter
        verticalAlignment: Image.AlignVCenter
        asynchronous: true
        cache: true
        // Decoded at the size shown (the longer side; the crop fills the other).
        sourceSize.width: box.width >= box.height ? Math.ceil(box.width * Screen.devicePixelRatio) : 0
        sourceSize.height: box.width < box.height ? Math.ceil(box.height * Screen.devicePixelRatio) : 0
        opacity: status === Image.Ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 500 } }
        layer.enabled: box.cornerRadius > 0
        layer.effect: ShaderEffect {
            readonly property size size: Qt.size(picture.width, picture.height)
            readonly property real radius: Math.min(box.cornerRadius, picture.width / 2, picture.height / 2)
            readonly property real pixel: 1 / Screen.devicePixelRatio
            fragmentShader: "qrc:/shaders/rounded_corners.frag.qsb"
        }
    }
}
