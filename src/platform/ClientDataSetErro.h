#pragma once
// Exceptions of the client-dataset layer.
#include "platform/Excecao.h"

namespace vivez {

// What a database failure was about (the values are declared with the
// engine's access; the value-initialised one is "no particular cause").
enum class CausaErroBanco;

// A dataset operation that cannot be done (field missing, value that does not
// fit the field, required field empty, database error while fetching...).
// Its text is shown to the user by whoever catches it at the top; `causa()`
// is what the engine's codes (or the dataset's own check) said it was.
class ErroDataSet : public Excecao {
public:
    explicit ErroDataSet(const QString& texto, CausaErroBanco causa = CausaErroBanco{})
        : Excecao(texto), m_causa(causa) {}
    CausaErroBanco causa() const { return m_causa; }

private:
    CausaErroBanco m_causa;
};

// A save refused because the file was changed by someone else (another user,
// another program) after this program read it: nothing was written.
class ErroArquivoAlterado : public ErroDataSet {
public:
    using ErroDataSet::ErroDataSet;
};

// The silent abort: an event handler throws it (through Abort()) to stop the
// operation in progress without any message. Whoever catches exceptions at
// the top of an action ignores it.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort() { throw EAbort(); }

} // namespace vivez
