#pragma once
// The commitments of a budget unit booked on an entity whose SAGRES code
// differs from the one the unit's own allocations lead to, and their report.
// No widgets here: the form drives this class.
#include "data/Conexao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

#include <QString>
#include <optional>

namespace vivez {

class Relatorio;

class RelUnidadeEntidade {
public:
    explicit RelUnidadeEntidade(Conexao& conexao);
    ~RelUnidadeEntidade();

    DataSetProvider dspRel;
    ClientDataSet cdsRel;

    // The SAGRES code of the entities of the unit's allocations (the lowest
    // when they differ); none when the unit has no allocation.
    std::optional<int> CodigoSagres(const QString& codlo);
    // Reads the commitments of the unit (CODLO_ANT) whose entity's SAGRES code
    // is not `sagres`: those still payable at 1 January of `ano` and those of
    // the year, each with the CPF of every manager registered for the unit.
    void Abre(const QString& codlo, int sagres, int ano);
    // The report over the rows read (landscape, letter).
    void Monta(Relatorio& r) const;

    // "Imprimir": the checks and messages, then the preview. False when
    // nothing was printed.
    bool Imprime(const QString& codlo, int ano);

private:
    Conexao& m_conexao;
};

} // namespace vivez
