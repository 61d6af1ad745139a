# The layer list of the fixture: plain and low at the bottom, mid above low,
# sub (a folder inside mid) above mid, top above sub and plain.
corvanta_layer(plain FOLDER plain)
corvanta_layer(low FOLDER low QT Core)
corvanta_layer(mid FOLDER mid USES low QT Core)
corvanta_layer(sub FOLDER mid/sub USES mid QT Core)
corvanta_layer(top FOLDER top TARGETS top topapp USES sub plain QT Core Widgets)
