#pragma once
// A folder's lock: the kernel's lock on a file of the folder, held for as long
// as the object lives. The kernel frees it the moment its process ends, however
// it ends (a network share's lock manager, when it loses the workstation), so
// a killed run's lock is free at once and a live one's is never taken.
//
// The lock file holds nothing: any file of the name, made by any user who may
// write the folder, serves, and it is made with its folder's permissions so
// that such a user can open it to write (which a network share asks of a
// lock). Its name is checked to still name the file locked once the lock is
// held, so that two runs never hold it at once around its making and its
// removal; a run removes it as it lets it go, while it still holds it.
#include "platform/PastaAberta.h"

#include <QString>

namespace vivez {

class TravaPasta {
public:
    TravaPasta() = default;
    ~TravaPasta();
    TravaPasta(const TravaPasta&) = delete;
    TravaPasta& operator=(const TravaPasta&) = delete;

    enum class Resultado {
        Tomada,
        Ocupada,      // another run holds it
        NaoEhTrava,   // the name is taken by a folder, a link, a pipe...: not a lock file
        SemTravas,    // the disk refuses locks
        Falhou,       // erro() says why
    };
    // Takes the lock file `nome` of `pasta`, trying again for `ms`
    // milliseconds while another run holds it.
    Resultado toma(const PastaAberta& pasta, const QString& nome, int ms = 0);
    // Lets it go, removing its file.
    void solta();

    bool tomada() const { return m_fd >= 0; }
    // The lock file's path, for messages.
    QString arquivo() const { return m_arquivo; }
    // The error number of a Falhou.
    int erro() const { return m_erro; }
    // After a Falhou for want of permission: the user who owns the file.
    QString dono() const { return m_dono; }
    // After a NaoEhTrava: the kind of what stands under its name (stat's
    // st_mode), 0 when it could not be told.
    mode_t ocupante() const { return m_ocupante; }

private:
    Resultado tentaUmaVez(const PastaAberta& pasta, const QString& nome);

    int m_pasta = -1;   // the folder, while held
    int m_fd = -1;
    QString m_nome;
    QString m_arquivo;
    int m_erro = 0;
    QString m_dono;
    mode_t m_ocupante = 0;
};

} // namespace vivez
