[playlist]
File1=a.mp3
Title1=A
Length1=10
File2=http://host:8000/
NumberOfEntries=2
Version=2
