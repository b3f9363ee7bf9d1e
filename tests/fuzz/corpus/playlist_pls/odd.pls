[PlayList]
numberofentries=3
file3=c.wav
file1=/x/a.mp3
