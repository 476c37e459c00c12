W WINDOW('s'),AT(,,80,40)
 SHEET,AT(0,0,80,40)
  TAB('a')
   ENTRY(@s4),AT(4,20)
  END
  TAB('b')
  END
 END
 END
