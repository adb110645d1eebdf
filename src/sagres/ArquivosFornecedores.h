#pragma once
// Files 34 to 37 (suppliers and the month's annulments of payments and
// liquidations), and the entities the files from 34 on take.
#include <QString>

namespace vivez {

class Conexao;
struct ContextoSagres;

// The entities of files 34 to 43 from the type of the chosen entity
// (`ctx.empresa`): the city hall (type "1") without "Exportar Somente Dados da
// Prefeitura" takes every entity not of type 2 and the rows without entity;
// any other choice takes the chosen entity alone. The run sets them with its
// entity-type check, before the first file, so no file of the run works on
// the entities of an earlier choice.
void DefineEntidadesCadastros(Conexao* conexao, ContextoSagres& ctx, const QString& tipo);

// The supplier type sent to the court from the type code of the register:
// "02" a person (CPF) "1", "01" a company (CNPJ) "2"; empty for any other code.
QString TipoFornecedor(const QString& codtip);

} // namespace vivez
