#pragma once
// The busy cursor over the program's windows while a user's save may wait
// for the database (for a row another transaction holds, up to the save's
// set time): the window shows that the program is working, not frozen.

namespace vivez {

class CursorEspera {
public:
    // Shows the busy cursor (nothing without a graphical application).
    CursorEspera();
    // Gives back the cursor as it was.
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;

private:
    bool m_mostrado = false;
};

} // namespace vivez
