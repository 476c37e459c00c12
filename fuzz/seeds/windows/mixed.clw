! Half carried over: the old entry screen stands beside the new window.
OldEntry     PROCEDURE
Scr          SCREEN   WINDOW(6,40),AT(2,10),PRE(SCR)
               ROW(1,1)   STRING('<201,205{38},187>')
               ROW(2,1)   REPEAT(4);STRING('<186,0{38},186>') .
               ROW(6,1)   STRING('<200,205{38},188>')
               ROW(3,3)   STRING('Code:');COL(10) ENTRY(@n4),USE(SCR:Code)
             .

NewEntry     PROCEDURE
Win          WINDOW('New entry'),AT(,,120,40),GRAY
               PROMPT('Code:'),AT(8,8)
               ENTRY(@n4),AT(40,8,24,10),USE(NEW:Code)
               BUTTON('&Done'),AT(72,24,40,12),USE(?Done)
             END

Confirm      PROCEDURE
Ask          WINDOW('Sure?'),AT(,,100,30)
               STRING('Go on?'),AT(8,4)
               BUTTON('Yes'),AT(8,14,30,12),USE(?Yes); BUTTON('No'),AT(44,14,30,12),USE(?No)
             END
