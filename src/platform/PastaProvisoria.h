#pragma once
// A folder of its own where a run writes the files meant for a target folder,
// so that the target changes only when the run ends well.
//
// The files wait in a hidden folder beside the target (on the same disk, so
// that moving them in is a rename), or hidden inside the target when the
// folder beside it cannot be used (no right to write there, or another disk,
// as for a removable disk's own folder). confirma() moves them in under the
// target's lock of moves, each one replacing the file of the same name in one
// step where the disk allows it, and under a journal of the move inside the
// target (DiarioMovimentos) that the next run puts back should this one be
// killed meanwhile; a run that stops before, or a move that fails, leaves
// every file of the target as it was. The folder goes with the object.
//
// The folder is named ".vivez-" and the target's name, or ".vivez-" alone
// inside the target, followed by six letters or digits. A run takes its lock
// in it first (TravaPasta: renewed while the run lives), then writes its
// mark, whose first line only this program writes, followed by the names of
// the files the run writes there. It holds nothing of the user's: a run that
// finds one whose run is dead removes what a run writes there, by name, and
// the folder when nothing else is left; a folder is known as a run's by its
// mark or its lock, never by its name alone.
#include <QString>
#include <QStringList>

#include <memory>


namespace vivez {

class TravaPasta;

class PastaProvisoria {
public:
    // A new folder for the files `nomes` of `destino` (an existing folder;
    // with or without the final "/"). ok() tells whether it could be made.
    PastaProvisoria(const QString& destino, const QStringList& nomes);
    ~PastaProvisoria();
    PastaProvisoria(const PastaProvisoria&) = delete;
    PastaProvisoria& operator=(const PastaProvisoria&) = delete;

    bool ok() const { return !m_caminho.isEmpty(); }
    // Why the folder could not be made, or why confirma() failed.
    QString erro() const { return m_erro; }
    // The folder, ending with "/"; empty when it could not be made.
    QString caminho() const { return m_caminho; }
    // The target folder by its real path (links resolved), ending with "/".
    QString destino() const { return m_destino; }

    // Moves the files of the folder into the target, replacing those of the
    // same names. False, with erro(), when one could not be moved: then the
    // target holds exactly what it held before, unless putting it back
    // failed too (destinoComoEra() is false, and erro() says what stayed
    // where). Before the first move it puts back what runs killed in the
    // target left; one it cannot put back that may still put back a name of
    // this run stops it there: nothing moves, and erro() says why.
    bool confirma();
    // False after a confirma() that could not put the target back as it was,
    // or that found another run's moves holding the target (it may hold part
    // of the files of a run killed as it moved them; erro() says when the
    // next run can put it back).
    bool destinoComoEra() const { return m_destinoComoEra; }
    // What a run does as it starts, where no other run moves files in now
    // (else confirma() does it): puts back what runs killed in the target
    // left, and removes the folders of runs that are dead.
    void limpaSobras();
    // What limpaSobras() and confirma() found of runs killed in the target
    // and could not put back or trust, and where they kept both copies of a
    // file; empty when nothing. A confirma() that fails over such a leftover
    // says it in erro() instead.
    QString aviso() const;

private:
    bool cria(const QString& modelo);
    // Puts back the target's journals and removes the folders of dead runs,
    // under the target's lock of moves; true when a journal it could not put
    // back may still put back a name of this run.
    bool resolveSobras();
    void remove();

    QString m_destino;
    QString m_caminho;
    QStringList m_nomes;
    QString m_erro;
    QStringList m_guardados;
    QStringList m_pendentes;
    bool m_destinoComoEra = true;
    std::unique_ptr<TravaPasta> m_trava;
};

} // namespace vivez
